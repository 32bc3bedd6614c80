// The curves of ColorCurvesSimple for near pixels ("_RgbTex") and far ones ("_RgbDepthTex"),
// blended by "_ZCurve" at the pixel's 0..1 linear depth from the camera's depth texture, then the
// saturation.
Shader "Hidden/ImageEffects/ColorCurvesDepth" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_RgbTex ("Curves (RGB)", 2D) = "white" {}
		_RgbDepthTex ("Far curves (RGB)", 2D) = "white" {}
		_ZCurve ("Depth blend", 2D) = "black" {}
		_Saturation ("Saturation", Float) = 1
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _RgbTex;
uniform highp float _Saturation;
uniform sampler2D _RgbDepthTex;
uniform sampler2D _ZCurve;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec3 at = (src.rgb * 255.0 + 0.5) / 256.0;
  highp vec3 nearCol = vec3 (texture2D (_RgbTex, vec2 (at.r, 0.125)).r, texture2D (_RgbTex, vec2 (at.g, 0.375)).r, texture2D (_RgbTex, vec2 (at.b, 0.625)).r);
  highp vec3 farCol = vec3 (texture2D (_RgbDepthTex, vec2 (at.r, 0.125)).r, texture2D (_RgbDepthTex, vec2 (at.g, 0.375)).r, texture2D (_RgbDepthTex, vec2 (at.b, 0.625)).r);
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float z = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp float w = texture2D (_ZCurve, vec2 ((clamp (z, 0.0, 1.0) * 255.0 + 0.5) / 256.0, 0.5)).r;
  highp vec3 col = mix (nearCol, farCol, w);
  highp float lum = dot (col, vec3 (0.22, 0.707, 0.071));
  gl_FragColor = vec4 (mix (vec3 (lum), col, _Saturation), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _RgbTex;
uniform highp float _Saturation;
uniform sampler2D _RgbDepthTex;
uniform sampler2D _ZCurve;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp vec3 at = (src.rgb * 255.0 + 0.5) / 256.0;
  highp vec3 nearCol = vec3 (texture (_RgbTex, vec2 (at.r, 0.125)).r, texture (_RgbTex, vec2 (at.g, 0.375)).r, texture (_RgbTex, vec2 (at.b, 0.625)).r);
  highp vec3 farCol = vec3 (texture (_RgbDepthTex, vec2 (at.r, 0.125)).r, texture (_RgbDepthTex, vec2 (at.g, 0.375)).r, texture (_RgbDepthTex, vec2 (at.b, 0.625)).r);
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float z = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp float w = texture (_ZCurve, vec2 ((clamp (z, 0.0, 1.0) * 255.0 + 0.5) / 256.0, 0.5)).r;
  highp vec3 col = mix (nearCol, farCol, w);
  highp float lum = dot (col, vec3 (0.22, 0.707, 0.071));
  _glesFragColor = vec4 (mix (vec3 (lum), col, _Saturation), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
