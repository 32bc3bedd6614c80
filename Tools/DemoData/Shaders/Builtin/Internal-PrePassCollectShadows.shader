// A directional light's shadows in screen space for the light pre-pass: each pixel of a full-screen
// quad, whose corners carry the view rays to the far plane, finds its surface from the camera
// depth and writes how much of the light reaches it (the shadow strength where its map hides it).
Shader "Hidden/Internal-PrePassCollectShadows" {
	SubShader {
		Pass {
			ZWrite Off Cull Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
"!!GLES
#define SHADOWS_DEPTH 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#if defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  highp float depth = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).x;
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 worldPos = _CameraToWorld * vec4 (xlv_RAY * linearDepth, 1.0);
  highp vec4 shadowCoord = _World2Shadow * worldPos;
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  highp float shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  highp float shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
  gl_FragData[0] = vec4 (shadow);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#define SHADOWS_DEPTH 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#if defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  highp float depth = texture (_CameraDepthTexture, xlv_TEXCOORD0).x;
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 worldPos = _CameraToWorld * vec4 (xlv_RAY * linearDepth, 1.0);
  highp vec4 shadowCoord = _World2Shadow * worldPos;
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  highp float shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  highp float shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
  _glesFragColor = vec4 (shadow);
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#if defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  highp float depth = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).x;
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 worldPos = _CameraToWorld * vec4 (xlv_RAY * linearDepth, 1.0);
  highp vec4 shadowCoord = _World2Shadow * worldPos;
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  highp float shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  highp float shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
  gl_FragData[0] = vec4 (shadow);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#if defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  highp float depth = texture (_CameraDepthTexture, xlv_TEXCOORD0).x;
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec4 worldPos = _CameraToWorld * vec4 (xlv_RAY * linearDepth, 1.0);
  highp vec4 shadowCoord = _World2Shadow * worldPos;
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  highp float shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  highp float shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
  _glesFragColor = vec4 (shadow);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
