// Unsharp masking: the frame pushed away from its blurred copy "_BlurredTex" by "_Intensity"
// wherever the two differ by more than "_ContrastThreshold" (each channel on its own).
Shader "Hidden/ImageEffects/UnsharpComposite" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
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
uniform sampler2D _BlurredTex;
uniform highp float _Intensity;
uniform highp float _ContrastThreshold;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec3 diff = c.rgb - texture2D (_BlurredTex, xlv_TEXCOORD0).rgb;
  highp vec3 big = step (vec3 (_ContrastThreshold), abs (diff));
  gl_FragColor = vec4 (c.rgb + diff * big * _Intensity, c.a);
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
uniform sampler2D _BlurredTex;
uniform highp float _Intensity;
uniform highp float _ContrastThreshold;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp vec3 diff = c.rgb - texture (_BlurredTex, xlv_TEXCOORD0).rgb;
  highp vec3 big = step (vec3 (_ContrastThreshold), abs (diff));
  _glesFragColor = vec4 (c.rgb + diff * big * _Intensity, c.a);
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
