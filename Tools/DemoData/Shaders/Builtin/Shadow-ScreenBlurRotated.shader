// The screen-space shadow blur with its eight taps turned by an angle that changes from pixel to
// pixel, which trades the taps' visible pattern for noise.
Shader "Hidden/Shadow-ScreenBlurRotated" {
	Properties {
		_MainTex ("Shadows", 2D) = "white" {}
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
					Vector 0 [_BlurOffsets0]
					Vector 1 [_BlurOffsets1]
					Vector 2 [_BlurOffsets2]
					Vector 3 [_BlurOffsets3]
					Vector 4 [_BlurOffsets4]
					Vector 5 [_BlurOffsets5]
					Vector 6 [_BlurOffsets6]
					Vector 7 [_BlurOffsets7]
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
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  // A turn of the taps that changes from pixel to pixel, so that their pattern does not show.
  highp float angle = fract (sin (dot (gl_FragCoord.xy, vec2 (12.9898, 78.233))) * 43758.5453) * 6.2831853;
  highp mat2 turn = mat2 (cos (angle), sin (angle), -sin (angle), cos (angle));
  mediump float shadow = texture2D (_MainTex, xlv_TEXCOORD0).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets0.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets1.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets2.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets3.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets4.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets5.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets6.xy).x;
  shadow += texture2D (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets7.xy).x;
  gl_FragData[0] = vec4 (shadow / 9.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_BlurOffsets0]
					Vector 1 [_BlurOffsets1]
					Vector 2 [_BlurOffsets2]
					Vector 3 [_BlurOffsets3]
					Vector 4 [_BlurOffsets4]
					Vector 5 [_BlurOffsets5]
					Vector 6 [_BlurOffsets6]
					Vector 7 [_BlurOffsets7]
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
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  // A turn of the taps that changes from pixel to pixel, so that their pattern does not show.
  highp float angle = fract (sin (dot (gl_FragCoord.xy, vec2 (12.9898, 78.233))) * 43758.5453) * 6.2831853;
  highp mat2 turn = mat2 (cos (angle), sin (angle), -sin (angle), cos (angle));
  mediump float shadow = texture (_MainTex, xlv_TEXCOORD0).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets0.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets1.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets2.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets3.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets4.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets5.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets6.xy).x;
  shadow += texture (_MainTex, xlv_TEXCOORD0 + turn * _BlurOffsets7.xy).x;
  _glesFragColor = vec4 (shadow / 9.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
